#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ledrovo
{

// The small sheet in which the user chooses how to share: through WhatsApp (to the given number, or to a contact
// chosen there) or through another application. It sends nothing itself: the chosen callback does, after the
// sheet has closed.
//
//     co_await ShareOptionsSheet::show(this, [=] { shareAsText(); }, [=] { shareOnWhatsApp(); }, contact.phone);
class ShareOptionsSheet : public QWidget
{
    Q_OBJECT

public:
    enum class Choice
    {
        whatsApp,
        otherApplication,
    };

    // Completes when the sheet closes, after the chosen callback (if any) has been called.
    static QCoro::Task<> show(QWidget* anchor,
                              std::function<void()> onShareOther,
                              std::function<void()> onShareWhatsApp,
                              std::optional<QString> phoneNumber = std::nullopt);

    explicit ShareOptionsSheet(const std::optional<QString>& phoneNumber, QWidget* parent = nullptr);
};

} // namespace ledrovo
