#pragma once

// The new warehouse ("/warehouses/new") and edit warehouse ("/warehouses/:id/edit") forms: code, names,
// address, phone, the default and active marks, and the save, which goes back to the screen before.

#include "data/database/tables/Warehouses.h"
#include "platform/state/AsyncValue.h"
#include "providers/warehouses/WarehouseForm.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class FormField;
class PageScaffold;
class TextField;

class WarehouseFormScreen : public QWidget
{
    Q_OBJECT

public:
    // No id: a new warehouse; an id: that warehouse, filled in once it has arrived.
    WarehouseFormScreen(ProviderContainer& container,
                        Router& router,
                        std::optional<QString> warehouseId = std::nullopt,
                        QWidget* parent = nullptr);

    WarehouseDraft draft() const;

private:
    void _renderWarehouse(const AsyncValue<std::optional<Warehouse>>& warehouse);
    void _fill(const WarehouseDraft& draft);
    bool _checkFields();
    QCoro::Task<> _save();

    ProviderContainer& _container;
    Router& _router;
    std::optional<QString> _warehouseId;
    bool _isLoaded = false;
    PageScaffold* _page = nullptr;
    TextField* _codeField = nullptr;
    TextField* _nameField = nullptr;
    TextField* _nameArField = nullptr;
    QPlainTextEdit* _addressEdit = nullptr;
    FormField* _addressField = nullptr;
    TextField* _phoneField = nullptr;
    QCheckBox* _defaultCheckBox = nullptr;
    QCheckBox* _activeCheckBox = nullptr;
    QPushButton* _saveButton = nullptr;
};

} // namespace ledrovo
