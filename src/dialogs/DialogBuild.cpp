/*
 * Creates the controls of the detail windows with their name, settings and place already applied.
 * Each control is made as a child of the given parent, which deletes it under Qt's ownership
 * rules, so callers may keep the returned pointer but must not outlive the parent with it.
 */
#include "dialogs/DialogBuild.h"

LSlider* MakeSlider(QWidget* parent, const QString& name, const SliderSpec& def, const QRect& geometry) {
    auto* s = new LSlider(parent);
    s->setObjectName(name);
    s->SetVertical(true);
    s->SetRange(def.Min, def.Max);
    s->SetPageSize(def.Page);
    s->SetPosition(def.Position);
    SetControlTag(s, def.Tag);
    s->setGeometry(geometry);
    return s;
}

LValueBox* MakeValueBox(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* b = new LValueBox(parent);
    b->setObjectName(name);
    // The box only displays: the user cannot type in it, and neither Tab nor a click gives it the
    // focus.
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAlignment(Qt::AlignCenter);
    b->setGeometry(geometry);
    return b;
}

LLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                  Qt::Alignment align) {
    auto* l = new LLabel(parent);
    l->setObjectName(name);
    l->SetCaption(caption);
    l->setAlignment(align);
    l->setGeometry(geometry);
    return l;
}

// With the header's defaults a plain button needs only name, caption and place.
LBmpButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                       int group, bool allowAllUp, int tag) {
    auto* b = new LBmpButton(parent);
    b->setObjectName(name);
    b->SetCaption(caption);
    b->SetGroupIndex(group);
    b->SetAllowAllUp(allowAllUp);
    SetControlTag(b, tag);
    b->setGeometry(geometry);
    return b;
}

LGroupPanel* MakeGroup(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    auto* g = new LGroupPanel(parent);
    g->setObjectName(name);
    g->SetCaption(caption);
    // The place is relative to the parent; controls made inside the group count from the group's
    // own corner.
    g->setGeometry(geometry);
    return g;
}
