#include "gui/pdf/PdfFonts.h"

#include "gui/ui/AppFonts.h"
#include "platform/services/AppLogger.h"
#include "platform/services/WorkerTask.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMutex>

#include <stdexcept>

namespace ledrovo::pdf
{

namespace
{

struct FontCache
{
    QMutex mutex;
    std::optional<PdfFontFaces> faces;
    QList<int> applicationFontIds;
    std::optional<QStringList> folders;
};

FontCache& cache()
{
    static FontCache instance;
    return instance;
}

// The documents print their progress straight to the console, not through the application log.
QFont face(const QString& family, bool isBold)
{
    QFont font(family);
    font.setWeight(isBold ? QFont::Bold : QFont::Normal);
    // Shaping and kerning must not depend on the screen's hinting: the page is measured and drawn in points.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A face of the application's own files and nothing else: a character it lacks is not looked up in whatever
// fonts the machine has installed (direction marks, for one, which a system font may carry), so the page and
// the text a reader copies from it are the same on every machine.
QFont ownFace(const QString& family, bool isBold)
{
    QFont font = face(family, isBold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

struct FontFiles
{
    QByteArray regular;
    QByteArray bold;
};

FontFiles readFontFiles(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QDir directory(folder);
        if (!directory.exists(PdfFonts::regularFileName) || !directory.exists(PdfFonts::boldFileName))
            continue;
        QFile regular(directory.filePath(PdfFonts::regularFileName));
        QFile bold(directory.filePath(PdfFonts::boldFileName));
        if (!regular.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                ("cannot read " + regular.fileName() + ": " + regular.errorString()).toStdString());
        if (!bold.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + bold.fileName() + ": " + bold.errorString()).toStdString());
        return {regular.readAll(), bold.readAll()};
    }
    throw std::runtime_error(("no folder holds " + PdfFonts::regularFileName + " and " + PdfFonts::boldFileName
                              + " (searched: " + folders.join(QStringLiteral(", ")) + ")")
                                 .toStdString());
}

QString registeredFamily(const QByteArray& bytes, QList<int>& ids)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        throw std::runtime_error("the font data is not a usable TrueType font");
    ids.append(id);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw std::runtime_error("the font data names no family");
    return families.constFirst();
}

} // namespace

QCoro::Task<PdfFontFaces> PdfFonts::load()
{
    QStringList folders;
    {
        QMutexLocker locker(&cache().mutex);
        if (cache().faces) {
            const PdfFontFaces cached = *cache().faces;
            co_return cached;
        }
        folders = cache().folders.value_or(AppFonts::fontFolders());
    }
    AppLogger::d(QStringLiteral("📄 Loading Cairo fonts from assets..."));
    PdfFontFaces faces;
    QList<int> ids;
    try {
        auto reading = [folders] { return readFontFiles(folders); };
        const FontFiles files = co_await runInWorker(std::move(reading));
        const QString regularFamily = registeredFamily(files.regular, ids);
        const QString boldFamily = registeredFamily(files.bold, ids);
        faces = {.regular = ownFace(regularFamily, false), .bold = ownFace(boldFamily, true), .isCairo = true};
        AppLogger::d(QStringLiteral("✅ Cairo fonts loaded successfully!"));
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("⚠️ Failed to load Cairo fonts: ") + QString::fromUtf8(error.what()));
        AppLogger::w(QStringLiteral("📌 Using fallback fonts (Times)"));
        for (const int id : std::as_const(ids))
            QFontDatabase::removeApplicationFont(id);
        ids.clear();
        faces = {.regular = face(QStringLiteral("Times"), false),
                 .bold = face(QStringLiteral("Times"), true),
                 .isCairo = false};
    }
    QMutexLocker locker(&cache().mutex);
    // Two documents started together may both load; the second keeps the faces of the first.
    if (!cache().faces) {
        cache().faces = faces;
        cache().applicationFontIds += ids;
    } else {
        for (const int id : std::as_const(ids))
            QFontDatabase::removeApplicationFont(id);
    }
    const PdfFontFaces result = *cache().faces;
    co_return result;
}

PdfFontFaces PdfFonts::faces()
{
    QMutexLocker locker(&cache().mutex);
    if (cache().faces)
        return *cache().faces;
    return {.regular = face(QStringLiteral("Helvetica"), false),
            .bold = face(QStringLiteral("Helvetica"), true),
            .isCairo = false};
}

namespace
{
void resetCache(std::optional<QStringList> folders)
{
    QMutexLocker locker(&cache().mutex);
    for (const int id : std::as_const(cache().applicationFontIds))
        QFontDatabase::removeApplicationFont(id);
    cache().applicationFontIds.clear();
    cache().faces.reset();
    cache().folders = std::move(folders);
}
} // namespace

PdfFontsScope::PdfFontsScope(QStringList folders)
{
    resetCache(std::move(folders));
}

PdfFontsScope::~PdfFontsScope()
{
    resetCache(std::nullopt);
}

} // namespace ledrovo::pdf
