// Compiles every record header once, so that their layout checks run in
// every build, whichever of the records the rest of the module uses yet.
#include "BlenderLib/blender/dna/dna_records.h"
