#pragma once

#include "core/widgets/PickerItemModel.h"

#include <QComboBox>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace ledrovo
{

// Loads the choices of a picker (on the database worker, through whatever the screen reads them from); may throw.
using PickerLoader = std::function<QCoro::Task<QList<PickerItem>>()>;

// A choice of one record (an account, a contact, a product) from a model: a drop-down the user can type into,
// which narrows the list to the choices that contain the typed text. The choices come from a loader, run at
// once and on reload(), or from a model the caller keeps up to date. The picker knows no repository, so any
// list of records can stand behind it.
//
//     auto* contact = new RecordPicker([contacts, tenantId] { return contactChoices(contacts, tenantId); });
//     contact->setObjectName(QStringLiteral("contactPicker"));
//     contact->setSelectedId(invoice.contactId);          // kept until the choices have arrived
//     connect(contact, &RecordPicker::selectedIdChanged, this, &InvoiceForm::onContactChanged);
class RecordPicker : public QComboBox
{
    Q_OBJECT

public:
    explicit RecordPicker(PickerLoader loader, QWidget* parent = nullptr);
    // The ids are the model's data under idRole.
    RecordPicker(QAbstractItemModel* model, int idRole, QWidget* parent = nullptr);

    std::optional<QString> selectedId() const;
    void setSelectedId(const std::optional<QString>& id);
    QCoro::Task<> reload();
    bool isLoading() const { return _isLoading; }
    // The last load's failure as the user reads it; empty after a load that worked.
    QString loadError() const { return _loadError; }

    // The list opens inside the window: as many rows as fit on the roomier side of the picker, drawn on that side
    // (a picker low on a long page would otherwise run its list off the window's bottom).
    void showPopup() override;

signals:
    void selectedIdChanged(const std::optional<QString>& id);
    void loadFinished();

private:
    void _setUp();
    void _applyPendingId();

    PickerLoader _loader;
    PickerItemModel* _ownModel = nullptr;
    int _idRole;
    std::optional<QString> _pendingId;
    bool _isLoading = false;
    QString _loadError;
};

} // namespace ledrovo
