#pragma once

#include "platform/ui/Icons.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QString>

class QLabel;

// The small pieces both settings screens are built from: list tiles, section headers, dividers, the few fixed
// colours their texts ask for, and coloured snack bars.
namespace SettingsWidgets
{

// Fixed colours of the settings texts, the same in both themes.
namespace Colors
{
inline const QColor green {0x4C, 0xAF, 0x50};
inline const QColor lightGreen {0xE8, 0xF5, 0xE9};
inline const QColor red {0xF4, 0x43, 0x36};
inline const QColor red400 {0xEF, 0x53, 0x50};
inline const QColor red700 {0xD3, 0x2F, 0x2F};
inline const QColor lightRed {0xFF, 0xEB, 0xEE};
inline const QColor orange {0xFF, 0x98, 0x00};
inline const QColor grey {0x9E, 0x9E, 0x9E};
inline const QColor lightGrey {0xF5, 0xF5, 0xF5};
inline const QColor greyBorder {0xE0, 0xE0, 0xE0};
} // namespace Colors

// The style sheet the settings screens put on themselves: the tones of tiles, buttons and texts, by dynamic
// property ("tone": "danger", "dangerLight", "error", "success", "warning", "muted").
QString styleSheet();

enum class SnackTone
{
    plain,
    success,
    failure,
};
// The window's snack bar, on a green or red ground for a success or a failure.
void showSnack(const QWidget* anchor, const QString& text, SnackTone tone = SnackTone::plain);

QLabel* sectionHeader(const QString& text);
QLabel* headline(const QString& text);
QFrame* divider();
QLabel* iconLabel(const QIcon& icon, int sizePixels);
// Sets a dynamic property and re-applies the style sheet.
void setTone(QWidget* widget, const QString& tone);

} // namespace SettingsWidgets

// One row of a settings list: an icon, a title over an optional subtitle and an optional trailing widget. The
// whole row is the button.
class SettingsTile : public QFrame
{
    Q_OBJECT

public:
    SettingsTile(const QIcon& icon, const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setTrailing(QWidget* trailing);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;
    QLabel* subtitleLabel() const { return _subtitleLabel; }
    QLabel* iconLabel() const { return _iconLabel; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* _iconLabel;
    QLabel* _titleLabel;
    QLabel* _subtitleLabel;
    QWidget* _trailing = nullptr;
};
