#pragma once
// The content loader's interface, in one place for the command.
#include "content/content.h"
