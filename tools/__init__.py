"""The content generator: writes the generated part of content/ from the tables under tools/tables/.

    python3 -m tools                 # regenerate content/ in place
    python3 -m tools --out DIR       # write the generated files under DIR instead (DIR/scenes/...)

tools/build.py holds the builders every scene shares, tools/tables/ one module per mode (a level's
row carries all its pieces), tools/scenes/ one module per scene with the modules that add parts to it.
"""
