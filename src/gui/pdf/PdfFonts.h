#pragma once

// The two faces of every document: Cairo regular and bold from the application's font files, every character
// drawn from them (no other installed font stands in), or the standard Times faces when those cannot be loaded
// (never a mix of the two). Loaded on the first document of a run and
// kept until the process ends; a failed load is not retried. Load on the UI thread; read from any thread.
//
//     const PdfFontFaces faces = co_await PdfFonts::load();
//     QFont title = faces.bold;  title.setPointSizeF(22);

#include <QCoro/QCoroTask>
#include <QFont>
#include <QStringList>

#include <optional>

namespace ledrovo::pdf
{

struct PdfFontFaces
{
    QFont regular;
    QFont bold;
    bool isCairo = false;
};

class PdfFonts
{
public:
    static inline const QString regularFileName = QStringLiteral("Cairo_400Regular.ttf");
    static inline const QString boldFileName = QStringLiteral("Cairo_700Bold.ttf");

    // Fills the cache once; later calls answer the cached faces.
    static QCoro::Task<PdfFontFaces> load();
    // The cached faces, or Helvetica and Helvetica-Bold before anything was loaded.
    static PdfFontFaces faces();
};

// Points the font lookup at other folders for one scope (a test) with an empty cache, and empties it again after.
class PdfFontsScope
{
public:
    explicit PdfFontsScope(QStringList folders);
    ~PdfFontsScope();
    PdfFontsScope(const PdfFontsScope&) = delete;
    PdfFontsScope& operator=(const PdfFontsScope&) = delete;
};

} // namespace ledrovo::pdf
