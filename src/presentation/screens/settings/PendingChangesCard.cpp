/*
 * Builds a small card once and then redraws its text line and busy bar from the count it is given.
 * The constructor leaves it in the loading state, and render() picks one of four states: loading,
 * error, nothing waiting or changes waiting. The card keeps no count of its own, so its look rests
 * on the calls to render().
 */
#include "presentation/screens/settings/PendingChangesCard.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/KitWidgets.h"
#include "presentation/screens/settings/SyncCardParts.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ledrovo
{

PendingChangesCard::PendingChangesCard(QWidget* parent)
    : QFrame(parent)
{
    _pendingTextLabel = new QLabel(tr("جاري التحميل..."));
    _pendingTextLabel->setObjectName(QStringLiteral("pendingTextLabel"));
    _pendingTextLabel->setWordWrap(true);
    _pendingProgressBar = new QProgressBar;
    // With minimum and maximum both 0, QProgressBar shows a moving busy indicator instead of a
    // percentage.
    _pendingProgressBar->setRange(0, 0);
    _pendingProgressBar->setTextVisible(false);
    _pendingProgressBar->hide();
    // As the kit's card: a rounded frame holding its parts in a column without gaps.
    setProperty("card", true);
    auto* column = new QVBoxLayout(this);
    setUniformMargins(column, ThemeData::Spacing::extraSmall);
    column->setSpacing(0);
    column->addWidget(SyncCardParts::title(IconName::Info, tr("التغييرات المعلقة")));
    column->addWidget(SyncCardParts::padded({_pendingTextLabel, _pendingProgressBar}));
}

void PendingChangesCard::render(const AsyncValue<qint64>& count)
{
    // Hidden first, so that the early returns leave no bar; only the last branch shows it again.
    _pendingProgressBar->hide();
    if (count.isLoading()) {
        _pendingTextLabel->setText(tr("جاري التحميل..."));
        return;
    }
    if (count.hasError()) {
        _pendingTextLabel->setText(tr("خطأ في تحميل الحالة"));
        return;
    }
    // value() is read only after loading and error are ruled out. A count of 0 ends here, while 3
    // goes on to the text below with %1 replaced by 3.
    if (count.value() < 1) {
        _pendingTextLabel->setText(tr("جميع التغييرات متزامنة"));
        Tones::apply(_pendingTextLabel, Tone::Success);
        return;
    }
    _pendingTextLabel->setText(tr("لديك %1 تغيير ينتظر المزامنة مع الخادم.").arg(count.value()));
    // Takes back the success tone that an earlier count of 0 gave the label.
    Tones::apply(_pendingTextLabel, Tone::Normal);
    _pendingProgressBar->show();
}

} // namespace ledrovo
