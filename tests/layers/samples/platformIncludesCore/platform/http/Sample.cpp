#include "core/services/AuthService.h"
#include "platform/http/HttpClient.h"
