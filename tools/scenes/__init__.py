"""The scenes of the content, one module per scene (with the modules that add parts to it); each scene
module's outputs() returns the files it writes."""
