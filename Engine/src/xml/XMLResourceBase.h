// Code written before the resource base had its own header includes this one;
// the one definition lives in resource/Resource.h.
#pragma once

#include "resource/Resource.h"
