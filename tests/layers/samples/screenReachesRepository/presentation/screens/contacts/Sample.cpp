#include "data/repositories/ContactRepository.h"
#include "providers/contacts/ContactProviders.h"
