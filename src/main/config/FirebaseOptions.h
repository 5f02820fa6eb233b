#pragma once

#include "platform/services/FirebaseCore.h"

namespace ledrovo
{

// The Firebase options this build starts the core with. They are settings of the deployment; this build ships
// without a Firebase project, so they are empty and the core stays inactive.
namespace DefaultFirebaseOptions
{

inline FirebaseOptions currentPlatform()
{
    return FirebaseOptions {};
}

} // namespace DefaultFirebaseOptions

} // namespace ledrovo
