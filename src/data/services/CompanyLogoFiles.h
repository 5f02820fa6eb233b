#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace ledrovo
{

// The logo files of one company-profile edit. A picked logo, already scaled and written as PNG, is stored into
// "logos" of the documents folder at once; one picked after it and before a save replaces it on disk. The stored logo's
// file goes only when the profile that points to a new copy is saved; copies never saved are deleted when the edit ends
// (soon after, on a worker). Files are copied and deleted on a worker thread, never on the window's.
//
//     CompanyLogoFiles logos(row->logoPath);
//     const QString copy = co_await logos.import(png);          // throws FileException
//     ... save the profile ...
//     co_await logos.saved(profile.logoPath);
class CompanyLogoFiles
{
public:
    explicit CompanyLogoFiles(std::optional<QString> storedLogoPath = std::nullopt);
    ~CompanyLogoFiles();
    CompanyLogoFiles(const CompanyLogoFiles&) = delete;
    CompanyLogoFiles& operator=(const CompanyLogoFiles&) = delete;

    // The logo the stored row points to (after a load or a save).
    void setStoredLogoPath(std::optional<QString> path);
    // Writes the logo's PNG under a new name ("logo_" + UUID + ".png") and answers its path; an earlier copy not
    // yet saved is deleted.
    QCoro::Task<QString> import(QByteArray png);
    // After the row now points to savedLogoPath: the stored logo's file goes when a new copy replaced it, and
    // every other unsaved copy goes. A removed logo keeps its file.
    QCoro::Task<> saved(std::optional<QString> savedLogoPath);

    const QStringList& unsavedCopies() const { return _unsavedCopies; }

private:
    std::optional<QString> _storedLogoPath;
    QStringList _unsavedCopies;
};

} // namespace ledrovo
