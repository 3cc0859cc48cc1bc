// The host's user counting of data-blocks, for ID properties that refer to
// a data-block (IDP_ID) and are freed by the module.
//
// Reads ID.name, .lib, .flag and Library.filepath; writes ID.us and ID.tag.
#pragma once

#include "BlenderLib/blender/dna/dna_id.h"

// One user less. The count never drops below its limit (1 for a data-block
// with LIB_FAKEUSER, else 0): a count already at or below it is reported and
// set to the limit. A data-block that needs its extra user
// (LIB_TAG_EXTRAUSER) and now sits at the limit gets it back
// (id_us_ensure_real). NULL does nothing.
void id_us_min(ID* id);

// Gives id its extra user: LIB_TAG_EXTRAUSER is set and, when the count is
// not above the limit, the count becomes limit + 1 with
// LIB_TAG_EXTRAUSER_SET (a count below the limit, or one at it that had its
// extra user already, is reported first). NULL does nothing.
void id_us_ensure_real(ID* id);
