/*
 * Implements IEditorWindow with members that do nothing, so a test can derive from it and override
 * only the calls it watches.
 */
#pragma once

#include "patterns/EditorInterfaces.h"

#include <memory>

// A window that does nothing: tests derive from it and keep what they look at.
struct NullEditorWindow : IEditorWindow {
    void SetCaption(const QString &) override {}
    void SetBackgroundPicture(std::shared_ptr<const TPicture>) override {}
    void SetPanelColor(uint32_t) override {}
    // Each call returns a new control whose members also do nothing, so elements can get controls
    // without a real window.
    std::unique_ptr<IElementControl> CreateElementControl(TElement *) override {
        struct Control : IElementControl {
            void Refresh() override {}
            void SetGeometry(const QRect &) override {}
            void SetHint(const QString &) override {}
        };
        return std::make_unique<Control>();
    }
    void ShowRecordPosition(const QString &) override {}
    void ShowDataMode(const QString &) override {}
    void Relayout() override {}
    void RefreshStacking() override {}
    void ShowSelectionFrame(TElement *, bool) override {}
    void MoveSelectionFrame(TElement *, const QRect &) override {}
};
