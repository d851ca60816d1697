// The template editor: the modal dialog in which the user adds, copies,
// removes and reorders templates, changes every field of one, edits its
// guides and goes back to the shipped definitions. It works on the live
// TemplateList; Cancel puts back the copy taken when it opened, OK writes
// the user copy when anything changed.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "printing/paper.h"
#include "templates/cover_template.h"

const platform::DialogTemplate& FormatEditTemplate();

class CFormatEditDialog : public platform::Dialog, public CPaperOwner {
  public:
    explicit CFormatEditDialog(platform::Window* owner = nullptr);

    // Where the template that stood at `oldIndex` when the editor opened
    // stands now; 0 when it was removed (-1 for an empty list).
    int IndexAfterEditing(int oldIndex) const;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id, int code, platform::Window& from) override;

    // The dialog's data exchange: members into the controls (false) or the
    // controls into the members (true).
    void UpdateData(bool save);

    // Template list and whole-template commands.
    void FillTemplateList();
    void SelectRow(int row);
    // The selected template's index, -1 for none.
    int SelectedTemplate() const;
    // The template at `index` of the list, or null for none there.
    static CoverTemplate* TemplateAt(int index);
    void OnTemplateListItemChanged();
    void OnAdd();
    void OnCopy();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnRestoreDefaults();

    // Fields, units and printer lists.
    void FillPrinterLists();
    void ShowTemplate();
    void OnLabel();
    void OnTray();
    void OnSpineTransformation();
    void OnCenter();
    void OnUnits();
    void OnNameChange();
    void OnHoleSizeChange();
    void OnGeometryChange();
    void OnOriginalSpineChange();
    void OnTargetSpineChange();
    void OnAutodetect();
    void OnMediaTypeSelChange();
    void OnPaperSourceSelChange();
    void OnQualitySelChange();
    void OnTraySelChange();
    void OnSpinDeltaPos(int spinId, int delta);

    // Guide list.
    void FillShapeList();
    void OnShapeListSelChange();
    void OnAddLine();
    void OnAddRectangle();
    void OnEditShape();
    void OnDeleteShape();
    // Add line and Add rectangle: a new guide from its dialog.
    void OnAddShape(bool rect);
    // Runs the line or the rectangle dialog on `shape` in the editor's
    // units; true, with `shape` as entered, when it ends with OK.
    bool EditShapeInDialog(bool rect, TemplateShape& shape);

    int m_units = 1;  // 0 inches, 1 millimetres
    int m_autoDetect = 0;
    int m_label = 0;
    int m_spineTransformation = 0;
    int m_tray = 0;
    int m_center = 0;
    std::wstring m_name;
    std::wstring m_holeSize;
    std::wstring m_left;
    std::wstring m_top;
    std::wstring m_originalSpine;
    std::wstring m_targetSpine;
    std::wstring m_width;
    std::wstring m_height;
    int m_updating = 0;
    int m_modified = 0;
    int m_initialTemplate = 0;
    CPaper m_paper;
    platform::ListView m_templateList;
    platform::Font m_shapeFont;

  private:
    // The canvas drops no files here.
    void OnPaperOpenFile(const std::wstring&) override {}
    void OnPaperBatchFile(const std::wstring&, DropPosition) override {}

    // The display name: the translated one for a translation id, else
    // the template's own.
    std::wstring DisplayName(const CoverTemplate& t) const;
    // A typed length in millimetres.
    double ReadLength(const std::wstring& text) const;
    std::wstring ShowLength(double value) const;
    void EnableItem(int id, bool enable);
    void ShowItem(int id, bool show);
    void RepaintPaper();
    void SwapWithNeighbour(int step);
    void ResetCanvas();

    platform::ComboBox* Combo(int id) const { return Item<platform::ComboBox>(id); }
    platform::ListBox* ShapeList() const;

    // What Cancel puts back besides the templates.
    std::wstring m_backupTrailer;
    double m_backupCalibrateX = 0;
    double m_backupCalibrateY = 0;
    std::wstring m_backupTray;
    // For each template of the live list, its index when the editor opened,
    // -1 for one added since.
    std::vector<int> m_origins;
};
