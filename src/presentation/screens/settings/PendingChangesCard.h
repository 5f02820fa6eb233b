#pragma once

#include "platform/state/AsyncValue.h"

#include <QFrame>

class QLabel;
class QProgressBar;

namespace ledrovo
{

// The sync screen's card of the changes waiting: how many wait to go to the server, with a running bar while any
// does, or that all are in step.
class PendingChangesCard : public QFrame
{
    Q_OBJECT

public:
    explicit PendingChangesCard(QWidget* parent = nullptr);

    void render(const AsyncValue<qint64>& count);

private:
    QLabel* _pendingTextLabel = nullptr;
    QProgressBar* _pendingProgressBar = nullptr;
};

} // namespace ledrovo
