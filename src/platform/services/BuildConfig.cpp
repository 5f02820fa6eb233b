#include "platform/services/BuildConfig.h"
