#pragma once

// Included ahead of every source file of the project (see cmake/CompilerOptions.cmake): the coroutine task type
// is declared [[nodiscard]] before its library defines it, so a task that is started and dropped is a compile
// error. Await it, keep it, or start it with startDetached (platform/services/DetachedTask.h), which logs what escapes.
namespace QCoro
{
template <typename T>
class [[nodiscard("await the task or start it with startDetached")]] Task;
} // namespace QCoro
