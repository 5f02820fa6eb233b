#pragma once

#include <QFrame>
#include <QList>
#include <QPair>

class QVBoxLayout;

// One row of the data table: a frame that reports a click anywhere on it that no cell widget took.
class DataTableRow : public QFrame
{
    Q_OBJECT

public:
    explicit DataTableRow(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _isPressed = false;
};

// The widget part of AdaptiveDataTable, independent of the row type: header, rows, flex widths, clicks.
class AdaptiveDataTableBase : public QWidget
{
    Q_OBJECT

public:
    int rowCount() const { return _rows.size(); }
    QFrame* headerRow() const { return _header; }
    DataTableRow* row(int index) const { return _rows.value(index); }

signals:
    void rowClicked(int index);

protected:
    explicit AdaptiveDataTableBase(QWidget* parent);
    // Replaces every row. Each header is a label and its flex share; each row has one cell per header.
    void rebuild(const QList<QPair<QString, int>>& headers, const QList<QList<QWidget*>>& cells);

private:
    QVBoxLayout* _layout;
    QFrame* _header = nullptr;
    QList<DataTableRow*> _rows;
};
