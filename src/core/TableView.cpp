/*
 * Holds one process-wide view pointer without owning it; Current() lends out a static default
 * TableView while it is null.
 */
#include "core/TableView.h"

namespace lumora {

namespace {

TableView* registeredView = nullptr;

}  // namespace

TableView* TableView::Get() {
    return registeredView;
}

void TableView::Set(TableView* view) {
    registeredView = view;
}

TableView& TableView::Current() {
    static TableView nothingShown;
    return registeredView ? *registeredView : nothingShown;
}

}  // namespace lumora
