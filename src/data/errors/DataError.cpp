#include "data/errors/DataError.h"

namespace ledrovo
{

// Defined here, so the class's type information lives in one library.
DataErrorInfo::~DataErrorInfo() = default;

} // namespace ledrovo
