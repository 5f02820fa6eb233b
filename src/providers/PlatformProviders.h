#pragma once

// Platform services the screens reach through the root scope, so that tests can hand in recording ones.
//
//     std::shared_ptr<FilePicker> picker = container.read(imagePickerProvider);
//     const std::optional<QString> path = co_await picker->pickImage(ImageSource::gallery);

#include "gui/desktop/FilePicker.h"
#include "platform/state/Providers.h"

#include <memory>

namespace ledrovo
{

// Picks images with the file dialog, over the active window.
inline const Provider<std::shared_ptr<FilePicker>> imagePickerProvider([](Ref&) {
    return std::make_shared<DialogFilePicker>();
});

} // namespace ledrovo
