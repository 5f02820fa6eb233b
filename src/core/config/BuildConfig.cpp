#include "core/config/BuildConfig.h"
