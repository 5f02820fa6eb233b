#pragma once

// The state and actions of the product form, without widgets: the draft as typed, the messages under the
// fields, the loading of a stored product and the save through the product repository. The form screen renders
// it; tests drive it directly.

#include "platform/state/StateNotifier.h"
#include "providers/products/ProductForm.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace ledrovo
{

class ProductRepository;
class ProviderContainer;

struct ProductFormState
{
    ProductDraft draft {};
    ProductFormErrors errors {};
    bool isLoading = false;
    // Why the stored product could not be read; the form then saves nothing over it.
    std::optional<QString> loadError {};
    bool isSaving = false;
    // The stock text the form was filled with, which a save does not write back.
    QString loadedStockText {};
};

// What a save came to: stored, stopped by the checks (marked on the fields), or failed with a sentence for
// the user.
struct ProductSaveOutcome
{
    bool isSaved = false;
    std::optional<QString> failure {};
};

class ProductFormNotifier : public StateNotifier<ProductFormState>
{
    Q_OBJECT

public:
    // No id: a new product or service.
    ProductFormNotifier(std::shared_ptr<ProductRepository> products,
                        std::optional<QString> productId,
                        QObject* parent = nullptr);
    // Over the container's product repository.
    ProductFormNotifier(ProviderContainer& container, std::optional<QString> productId, QObject* parent = nullptr);

    bool isEdit() const { return _productId.has_value(); }

    // Fills the draft from the stored product, replacing what was typed meanwhile; an unknown id leaves the
    // draft as it is.
    QCoro::Task<> load();

    void setText(ProductField field, const QString& text);
    // A service tracks no stock: choosing it switches tracking off, and choosing goods again leaves it off.
    void chooseType(const QString& productType);
    void setTrackInventory(bool isTracked);
    void setUnit(const QString& unit);
    void setCurrency(const QString& currency);
    void setAccount(ProductAccount which, const std::optional<QString>& accountId);

    // False while loading or saving, and after a failed load.
    bool canSave() const;
    // Runs the checks and, when they pass, creates or updates the product for the tenant. A code or barcode
    // another product holds is marked on its field.
    QCoro::Task<ProductSaveOutcome> save(std::optional<QString> tenantId);

private:
    void _change(const std::function<void(ProductFormState&)>& edit);

    std::shared_ptr<ProductRepository> _products;
    std::optional<QString> _productId;
};

} // namespace ledrovo
