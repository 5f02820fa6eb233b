#pragma once

// Adds a customer or supplier, or edits one: its kind, names, contact details, address, terms and notes. What
// is typed lives in the screen, so a resize keeps it; the narrow layout leaves out the Arabic name, the
// country and the payment term but keeps what they hold.

#include "presentation/screens/contacts/ContactDraft.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QButtonGroup;
class QPushButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class PageScaffold;
class TextField;

class ContactFormScreen : public QWidget
{
    Q_OBJECT

public:
    // No id: a new contact.
    ContactFormScreen(ProviderContainer& container,
                      Router& router,
                      std::optional<QString> contactId = std::nullopt,
                      QWidget* parent = nullptr);

    ContactDraft draft() const;
    bool isLoaded() const { return _isLoaded; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _show(const ContactDraft& draft);
    void _applyLayout();
    QCoro::Task<> _load();
    void _save();
    void _revealFirstError();

    ProviderContainer& _container;
    Router& _router;
    std::optional<QString> _contactId;
    bool _isLoaded = false;
    bool _isActive = true;
    PageScaffold* _page;
    QButtonGroup* _types;
    QHash<QString, TextField*> _fields;
    QList<QWidget*> _wideOnly;
    QList<QBoxLayout*> _rows;
    QWidget* _activeRow;
    QPushButton* _saveButton;
};

} // namespace ledrovo
