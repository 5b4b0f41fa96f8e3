"""The tables the scenes are built from: one module per mode, plus the vehicles every mode shares.

A level's row carries all of that level's pieces. Counts are never restated: the menu's lists, the
flying manager and the game manager all take theirs from the length of these tables.
"""
