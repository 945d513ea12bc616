/*
 * Holds a graph's curves in a linked list where each node owns the next, searched by id from the
 * head. Replacing fills the existing node, so a pointer from Find stays good until that curve is
 * removed or the list cleared.
 */
#include "controls/TPlotList.h"

#include <algorithm>

// Next stays null: a copied curve stands alone and never takes the chain with it.
TPlotListMember::TPlotListMember(const TPlotListMember& other)
    : X(other.X), Y(other.Y), Color(other.Color), Style(other.Style), Count(other.Count), Id(other.Id) {}

TPlotList::TPlotList(const TPlotList& other) {
    for (const TPlotListMember* m = other.Head.get(); m; m = m->Next.get()) {
        auto copy = std::make_unique<TPlotListMember>(*m);
        // Each copy goes in front of the earlier ones, so 3, 2, 1 becomes 1, 2, 3.
        copy->Next = std::move(Head);
        Head = std::move(copy);
    }
}

TPlotList::~TPlotList() {
    Clear();
}

bool TPlotList::Find(int id, TPlotListMember*& member) const {
    for (TPlotListMember* m = Head.get(); m; m = m->Next.get()) {
        if (m->Id == id) {
            member = m;
            return true;
        }
    }
    member = nullptr;
    return false;
}

bool TPlotList::AddOrReplace(const double* x, const double* y, int count, int id, const QColor& color,
                             int style) {
    count = std::max(0, count);
    TPlotListMember* m = nullptr;
    const bool found = Find(id, m);
    if (!found) {
        auto added = std::make_unique<TPlotListMember>();
        added->Id = id;
        added->Color = color;
        added->Style = style;
        added->Next = std::move(Head);
        Head = std::move(added);
        m = Head.get();
    }
    m->Count = count;
    // Both arrays must hold at least count values; a negative count was raised to 0 above and
    // empties the curve.
    m->X.assign(x, x + count);
    m->Y.assign(y, y + count);
    return found;
}

bool TPlotList::Remove(int id) {
    // link points at the pointer that owns the current node, Head or some Next, so removing the
    // first curve needs no special case.
    std::unique_ptr<TPlotListMember>* link = &Head;
    while (*link) {
        if ((*link)->Id == id) {
            std::unique_ptr<TPlotListMember> gone = std::move(*link);
            *link = std::move(gone->Next);
            return true;
        }
        link = &(*link)->Next;
    }
    return false;
}

void TPlotList::AppendAll(const TPlotList& other) {
    for (const TPlotListMember* m = other.Head.get(); m; m = m->Next.get())
        AddOrReplace(m->X.data(), m->Y.data(), m->Count, m->Id, m->Color, m->Style);
}

void TPlotList::Clear() {
    // Unlinked one by one, so that a long list does not recurse in its destructors.
    while (Head)
        Head = std::move(Head->Next);
}
