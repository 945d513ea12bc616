#pragma once

#include <QColor>

#include <memory>
#include <vector>

// How one curve's points are drawn.
enum class TMyPlotStyle : int {
    Line = 0,
    FilledSquares = 1,
    HollowSquares = 2,
    LineFilledSquares = 3,
    LineHollowSquares = 4
};

// One curve of a graph, identified by the caller's id.
struct TPlotListMember {
    TPlotListMember() = default;
    TPlotListMember(const TPlotListMember& other);
    TPlotListMember& operator=(const TPlotListMember&) = delete;

    std::vector<double> X;
    std::vector<double> Y;
    QColor Color;
    int Style = 0; // a TMyPlotStyle; other values draw nothing
    int Count = 0;
    int Id = 0;
    std::unique_ptr<TPlotListMember> Next;
};

// The curves of one graph as a singly linked list. New ids enter at the head
// and the graph draws from the head, so the curve added last lies underneath.
class TPlotList {
public:
    TPlotList() = default;
    // The copy holds the members in reverse order.
    TPlotList(const TPlotList& other);
    TPlotList& operator=(const TPlotList&) = delete;
    ~TPlotList();

    bool Find(int id, TPlotListMember*& member) const;
    // Copies the caller's arrays. A replaced curve keeps its colour, style and place.
    bool AddOrReplace(const double* x, const double* y, int count, int id, const QColor& color, int style);
    bool Remove(int id);
    void AppendAll(const TPlotList& other);
    void Clear();

    TPlotListMember* First() const { return Head.get(); }
    std::unique_ptr<TPlotListMember> Head;
};
