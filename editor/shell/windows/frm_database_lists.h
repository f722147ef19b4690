#pragma once
// The skill and item list windows live with the database editors.
#include "editor/database/frm_item.h"
#include "editor/database/frm_skill.h"
