#pragma once

// What the header of a screen that is not a list (a record's page, a day's sheet) names without needing the whole
// of it: the container and the router it is built with, the kit's page and its table, list and model, and the Qt
// label and column such a header keeps.

class QLabel;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;

class DataTableView;
class MobileListView;
class PageScaffold;
template <typename T>
class RecordTableModel;

} // namespace ledrovo
