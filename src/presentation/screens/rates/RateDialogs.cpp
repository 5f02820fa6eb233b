/*
 * Shows the three dialogs of the exchange rates: recording a rate, the details of one rate and the
 * history of a pair. Each is a coroutine that builds a KitDialog and then waits for its answer, so
 * arguments needed later are taken by value. For a new rate, rateForm builds the fields, readRate
 * turns them into a row when the user accepts, and the write runs detached while the dialog is
 * still open. The history opens at once and is filled by a detached read, which checks that the
 * dialog still exists before touching it.
 */
#include "presentation/screens/rates/RateDialogs.h"

#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/DateField.h"
#include "kit/FormDialog.h"
#include "kit/FormField.h"
#include "kit/KitDialog.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "kit/TextField.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "providers/DatabaseProviders.h"
#include "providers/currencies/CurrencyChoices.h"
#include "providers/rates/ExchangeRateActions.h"
#include "providers/rates/RateMath.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ledrovo::RateDialogs
{

namespace
{

// These are free functions without a tr() of their own, so every text is looked up under the fixed
// context "RateDialogs". Renaming the context would lose the translations stored under it.
QString rateDialogsText(const char* text)
{
    return QCoreApplication::translate("RateDialogs", text);
}

// One row of a pair's history: the rate and, against the older rate after it, the change.
struct HistoryRow
{
    ExchangeRate rate;
    // Empty when there is no change to show for this rate. The tile then has no trailing text and
    // no colour of its own.
    std::optional<RateMath::Change> change;
};

// The columns of the history, a tile each: the rate, its day and the change.
enum class RateHistoryColumn
{
    Rate,
    Day,
    Change,
    // Not a column: showHistory describes only the three values above it.
    Count,
};

// The fields of a recorded rate.
struct RateForm
{
    // Plain pointers to widgets placed in the dialog. The struct is copied into lambdas, and those
    // copies are good only as long as the dialog lives.
    QComboBox* fromBox;
    QComboBox* toBox;
    TextField* rate;
    DateField* day;
    TextField* notes;
};

// The pair's two lists offer the currencies of every picker (and the pair's own, were one withdrawn). The rate's
// hint names the pair.
QWidget* currencyPair(ProviderContainer& container, KitDialog* dialog, const RateForm& form, QString from, QString to)
{
    // The form is captured by value because the caller's struct is a local that ends before the
    // dialog is used. With USD and EUR selected the hint reads "1 USD = ? EUR".
    const auto showHint = [form] {
        form.rate->setHint(QStringLiteral("1 ") + form.fromBox->currentData().toString() + QStringLiteral(" = ? ")
                           + form.toBox->currentData().toString());
    };
    const auto fill = [form, from, to, showHint](const QList<CurrencyChoice>& offered) {
        for (auto [box, code] : {std::pair {form.fromBox, from}, std::pair {form.toBox, to}}) {
            // An empty box means the first fill, which starts from the code the dialog was opened
            // with. On a later fill the user's current selection is carried over instead, so a
            // changed currency list does not undo it.
            const QString chosen = box->count() ? box->currentData().toString() : code;
            box->clear();
            for (const CurrencyChoice& choice : CurrencyChoices::keeping(offered, chosen))
                box->addItem(choice.label, choice.code);
            // findData gives -1 for a code that is not in the list, and qMax turns that into the
            // first item. In a box without items the index stays -1.
            box->setCurrentIndex(qMax(0, box->findData(chosen)));
        }
        // Called once both boxes are settled. While they are being refilled the index signals may
        // have written a hint from a half-filled pair, and this one replaces it.
        showHint();
    };
    // The dialog is the context here and of the connections below, since the lambdas use its
    // fields and must not run after it is gone.
    container.listen(currencyChoicesProvider, dialog, fill, true);
    // currentIndexChanged also reports changes made by code, so the hint follows a refill as well
    // as a user's choice.
    QObject::connect(form.fromBox, &QComboBox::currentIndexChanged, dialog, showHint);
    QObject::connect(form.toBox, &QComboBox::currentIndexChanged, dialog, showHint);
    auto* pair = new QWidget;
    auto* pairLayout = new QHBoxLayout(pair);
    pairLayout->addWidget(new FormField(QStringLiteral("rateFrom"), rateDialogsText("من"), form.fromBox));
    pairLayout->addWidget(new QLabel(QStringLiteral("←")));
    pairLayout->addWidget(new FormField(QStringLiteral("rateTo"), rateDialogsText("إلى"), form.toBox));
    return pair;
}

// All the fields are created before currencyPair is called, because its lambdas copy the form as
// it is then. A field set later would be a null pointer in those copies. The codes are moved, so
// they are not usable after that call.
RateForm rateForm(ProviderContainer& container, KitDialog* dialog, QString from, QString to, const QDate& today)
{
    RateForm form {};
    form.fromBox = new QComboBox;
    form.fromBox->setObjectName(QStringLiteral("rateFromComboBox"));
    form.toBox = new QComboBox;
    form.toBox->setObjectName(QStringLiteral("rateToComboBox"));
    form.rate = new TextField(
        {QStringLiteral("rateValue"), rateDialogsText("السعر *"), {}, std::nullopt, TextField::Script::Latin});
    form.rate->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // This day comes from the moment the dialog opened, the same one readRate compares with.
    // Taking the date afresh here could differ around midnight, and an untouched day would then
    // count as picked.
    form.day = new DateField(today, QDate(2020, 1, 1), today);
    form.day->setObjectName(QStringLiteral("rateDateField"));
    form.notes = new TextField({QStringLiteral("rateNotes"), rateDialogsText("ملاحظات (اختياري)")});
    dialog->addContent(currencyPair(container, dialog, form, std::move(from), std::move(to)));
    dialog->addContent(form.rate);
    dialog->addContent(new FormField(QStringLiteral("rateDate"), rateDialogsText("تاريخ السعر"), form.day));
    dialog->addContent(form.notes);
    return form;
}

// The rate once the fields pass: a refused rate is told on the messenger, refused notes under their field. A day
// left as it opened keeps the moment the dialog opened; a picked day starts at its midnight.
std::optional<NewExchangeRate>
readRate(const RateForm& form, QWidget* messageAnchor, const std::optional<QString>& tenantId, const QDateTime& opened)
{
    const QString fromCode = form.fromBox->currentData().toString();
    const QString toCode = form.toBox->currentData().toString();
    // The rate is checked against both selected codes. A refusal returns before the notes are
    // looked at, so an error already shown under the notes stays until the rate passes.
    const RateMath::RateCheck typed = RateMath::checkRate(form.rate->text(), fromCode, toCode);
    if (!typed.rate) {
        SnackBarMessenger::of(messageAnchor)->showMessage(typed.error, Tone::Danger);
        return std::nullopt;
    }
    const QString notes = form.notes->text();
    const std::optional<QString> notesError = InputLimits::textLengthError(notes, textLimit<ExchangeRate>("notes"));
    // Set on every pass that gets this far: an empty value clears the error left by an earlier
    // try.
    form.notes->setError(notesError);
    if (notesError || !tenantId)
        return std::nullopt;
    // Opened at 14:30 on the 5th, a day left on the 5th is stored as the 5th at 14:30, while
    // picking the 3rd stores the 3rd at 00:00. Empty notes are stored as no notes, not as an empty
    // text.
    return NewExchangeRate {
        .tenantId = *tenantId,
        .fromCurrency = fromCode,
        .toCurrency = toCode,
        .rate = *typed.rate,
        .effectiveDate = form.day->date() == opened.date() ? opened : form.day->date().startOfDay(),
        .notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes),
    };
}

} // namespace

// Opens the form on the given pair and returns the dialog's answer, which the screen takes to mean
// that a rate was saved. The user may choose another pair in the form, so the saved row need not
// match the arguments.
QCoro::Task<bool> addRate(ProviderContainer& container, QWidget* parent, QString from, QString to)
{
    // Read once and shared by the form and the accept check, so both work from the same moment
    // however long the dialog stays open.
    const QDateTime opened = Clock::now();
    auto* dialog = new KitDialog(
        QStringLiteral("addRateDialog"), rateDialogsText("تسجيل سعر صرف"), IconName::Currency, Tone::Normal, parent);
    const RateForm form = rateForm(container, dialog, std::move(from), std::move(to), opened.date());
    dialog->addButton(
        QStringLiteral("addRateDialogCancelButton"), rateDialogsText("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* save = dialog->addButton(
        QStringLiteral("addRateDialogAcceptButton"), rateDialogsText("حفظ"), KitDialog::ButtonRole::Accept);

    // The accept check and the detached write can outlast what they refer to, so the dialog and
    // the parent are held as guarded pointers that turn null when the object is destroyed.
    QPointer<KitDialog> guard(dialog);
    QPointer<QWidget> screen(parent);
    dialog->setAcceptCheck([&container, guard, screen, save, form, opened] {
        // The tenant is read at the moment of accepting, not when the dialog opened. Messages are
        // anchored to the parent, or to the save button if the parent is gone.
        const std::optional<NewExchangeRate> row
            = readRate(form, screen ? screen.data() : save, container.read(currentTenantIdProvider), opened);
        if (!row)
            return false;
        // The actions and the row are copied into the function because the write goes on after
        // this check has returned and its locals have ended.
        std::function<QCoro::Task<>()> write
            = [rates = ExchangeRateActions(container), row = *row] { return rates.record(row); };
        startDetached(writeAndClose(guard,
                                    save,
                                    std::move(write),
                                    {rateDialogsText("تم تسجيل سعر الصرف"),
                                     rateDialogsText("خطأ: "),
                                     QStringLiteral("Error recording an exchange rate")}),
                      QStringLiteral("Recording an exchange rate"));
        // False on this path too: the check does not close the dialog. The detached write holds
        // the guarded pointer for that, so a rate that could not be written does not pass for a
        // saved one.
        return false;
    });
    co_return co_await dialog->answer();
}

// The record is taken by value because the coroutine is suspended while the dialog is open, and
// the list it came from may be reloaded in that time.
QCoro::Task<> showDetails(QWidget* parent, ExchangeRate rate)
{
    auto* dialog = new KitDialog(QStringLiteral("rateDetailsDialog"),
                                 RateMath::pairTitle(rate.fromCurrency, rate.toCurrency),
                                 IconName::Currency,
                                 Tone::Normal,
                                 parent);
    dialog->addText(rateDialogsText("السعر") + QStringLiteral(": ") + RateMath::rateText(rate.rate, 4));
    dialog->addText(rateDialogsText("التاريخ") + QStringLiteral(": ")
                    + Formatters::dateTime(rate.effectiveDate, QStringLiteral("yyyy/MM/dd HH:mm")));
    // A rate without a source is shown with the word for a manual entry.
    dialog->addText(rateDialogsText("المصدر") + QStringLiteral(": ") + rate.source.value_or(rateDialogsText("يدوي")));
    // The notes line is left out both when there are no notes and when they are an empty text.
    if (rate.notes && !rate.notes->isEmpty())
        dialog->addText(rateDialogsText("ملاحظات") + QStringLiteral(": ") + *rate.notes);
    dialog->addButton(
        QStringLiteral("rateDetailsCloseButton"), rateDialogsText("إغلاق"), KitDialog::ButtonRole::Cancel);
    co_await dialog->answer();
}

QCoro::Task<> showHistory(ProviderContainer& container, QWidget* parent, QString from, QString to)
{
    using Column = ColumnDescriptor<HistoryRow>;
    auto* dialog = new KitDialog(QStringLiteral("rateHistoryDialog"),
                                 rateDialogsText("سجل أسعار ") + RateMath::pairTitle(from, to),
                                 IconName::Restore,
                                 Tone::Normal,
                                 parent);
    using enum RateHistoryColumn;
    // The model belongs to the dialog, as does the proxy over it, so both go away with it.
    auto* rows = new RecordTableModel<HistoryRow>(
        columnsInOrder<RateHistoryColumn, HistoryRow>(
            {{Rate, Column::text({}, [](const HistoryRow& row) { return RateMath::rateText(row.rate.rate, 4); })},
             {Day,
              Column::text({},
                           [](const HistoryRow& row) {
                               return Formatters::dateTime(row.rate.effectiveDate, QStringLiteral("yyyy/MM/dd"));
                           })},
             {Change,
              Column::text({}, [](const HistoryRow& row) { return row.change ? row.change->text : QString(); })
                  .withRole([](const HistoryRow& row, int role) -> QVariant {
                      // Only the text colour is answered here, and only for a row with a change. A
                      // rise takes the success tone and any other change the danger tone.
                      if (role != Qt::ForegroundRole || !row.change)
                          return {};
                      return AppTheme::current().tone(row.change->isRise ? Tone::Success : Tone::Danger).foreground;
                  })}}),
        dialog);
    auto* list = new MobileListView(TileParts<RateHistoryColumn> {.title = Rate, .subtitle = Day, .trailing = Change});
    list->setObjectName(QStringLiteral("rateHistoryList"));
    list->setRecordModel(new RecordFilterProxyModel(rows, dialog));
    list->setMinimumSize(360, 320);
    auto* empty = new QLabel(rateDialogsText("لا يوجد سجل لهذه العملات"));
    empty->setObjectName(QStringLiteral("rateHistoryEmptyLabel"));
    empty->setAlignment(Qt::AlignCenter);
    // Hidden until the read has ended, so the dialog does not claim an empty history while it is
    // still loading. Until then the list is visible without rows.
    empty->hide();
    dialog->addContent(list);
    dialog->addContent(empty);
    dialog->addButton(
        QStringLiteral("rateHistoryCloseButton"), rateDialogsText("إغلاق"), KitDialog::ButtonRole::Cancel);

    // Without a tenant no read is started. The label for an empty history is reused with another
    // text in place of the list.
    if (!container.read(currentTenantIdProvider)) {
        empty->setText(rateDialogsText("لا يوجد مستخدم"));
        list->hide();
        empty->show();
    } else {
        // The lambda captures nothing on purpose of lifetime: captures live in the lambda object,
        // which ends with this block, while the coroutine goes on after its first co_await.
        // Parameters are copied into the coroutine's own frame and stay valid.
        const auto run = [](QPointer<KitDialog> shown,
                            RecordTableModel<HistoryRow>* model,
                            QWidget* view,
                            QWidget* none,
                            ExchangeRateActions rates,
                            QString fromCode,
                            QString toCode) -> QCoro::Task<> {
            const QList<ExchangeRate> history = co_await rates.history(fromCode, toCode);
            // One check covers the three bare pointers as well, since the model, the list and the
            // label all belong to the dialog.
            if (!shown)
                co_return;
            // The loop below reads changes at the same index as history, so the result must hold
            // one entry for each rate, in the same order.
            const QList<std::optional<RateMath::Change>> changes = RateMath::changes(history);
            QList<HistoryRow> lines;
            for (qsizetype index = 0; index < history.size(); ++index)
                lines.append({history[index], changes[index]});
            model->setRecords(lines);
            view->setVisible(!lines.isEmpty());
            none->setVisible(lines.isEmpty());
        };
        // Started without waiting, so the dialog can be answered while the read is still running.
        // The codes are passed as copies.
        startDetached(run(QPointer<KitDialog>(dialog), rows, list, empty, ExchangeRateActions(container), from, to),
                      QStringLiteral("RateDialogs::showHistory"));
    }
    co_await dialog->answer();
}

} // namespace ledrovo::RateDialogs
