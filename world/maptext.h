// The keyword-file text readers, shared with the mod files.
#pragma once

#include "core/textread.h"
