#pragma once
// The main window's resize rule as a pure function of the outer window size:
// the base layout at 1118 x 712 and below, the extra height and width handed
// to the graphs, panels and button rows above it.
#include <QString>
#include <vector>

inline constexpr int BaseOuterWidth = 1118;
inline constexpr int BaseOuterHeight = 712;

enum class LayoutProp { Left, Top, Width, Height };

struct LayoutSet {
    QString name;
    LayoutProp prop;
    int value;
    // 0..6 for the scale labels of one meter (all nine are looked up before
    // any is set), -1 otherwise.
    int scaleChannel = -1;
};

struct MainLayoutPlan {
    bool scroll = false;
    // In the order the handler sets them: height rows, then width rows.
    std::vector<LayoutSet> steps;
};

MainLayoutPlan FormLayout(int outerWidth, int outerHeight);
