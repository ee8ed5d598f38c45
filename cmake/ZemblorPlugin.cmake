# The VST3 plug-in and the standalone program are added here once the processor exists.
