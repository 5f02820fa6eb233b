#include "data/services/AuthService.h"
#include "platform/http/HttpClient.h"
