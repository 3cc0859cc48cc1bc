// Every record header of Blender 2.80 the module reads: include this one to
// get them all. Each header declares only the fields the module uses.
#pragma once

#include "BlenderLib/blender/dna/dna_armature.h"
#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/blender/dna/dna_context.h"
#include "BlenderLib/blender/dna/dna_curve.h"
#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_list.h"
#include "BlenderLib/blender/dna/dna_main.h"
#include "BlenderLib/blender/dna/dna_mesh.h"
#include "BlenderLib/blender/dna/dna_node.h"
#include "BlenderLib/blender/dna/dna_object.h"
#include "BlenderLib/blender/dna/dna_scene.h"
#include "BlenderLib/blender/dna/dna_screen.h"
