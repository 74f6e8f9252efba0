#pragma once
// One row of a PropGrid: a caption, a value text and an id the owner gives it. The base keeps
// an optional bound string of the caller equal to the value text and reports every change of
// the value to the grid's owner (code 3). Subclasses add embedded forms and numbers.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

class PropGrid;
class QPainter;
class QRect;
class QWidget;

class CPropGridItem : public QTreeWidgetItem {
public:
    // The caption is string `captionId` (empty when the table lacks it). With a bound string,
    // the value text starts as that string's text, else as `value`.
    explicit CPropGridItem(int captionId, const QString& value = QString(), QString* bound = nullptr);
    explicit CPropGridItem(const QString& caption, const QString& value = QString(), QString* bound = nullptr);
    ~CPropGridItem() override;
    CPropGridItem(const CPropGridItem&) = delete;
    CPropGridItem& operator=(const CPropGridItem&) = delete;

    // The value cell in grid viewport coordinates: where the in-place edit goes.
    virtual QRect GetValueRect() const;
    // Sets the value text; the bound string and an open in-place edit follow.
    virtual void SetValue(const QString& text);
    // The user changed the value: SetValue, then code 3 to the grid's owner, also when the text
    // was refused or equal (the owner reads the row's value).
    virtual void OnValueChanged(const QString& text);
    // The grid draws the value cell: true when the row covered the cell itself.
    virtual bool OnDrawItemValue(QPainter& painter, const QRect& rect);
    // The row became the grid's selected one: the in-place edit opens on a writable row.
    virtual void OnSelect();
    // The row stops being selected: the in-place edit's text is taken (as on Enter) and the edit
    // closes.
    virtual void OnDeselect();
    // SetValue with string `stringId` (empty when the table lacks it).
    virtual void SetValueFromId(int stringId);
    virtual void SetReadOnly(bool readOnly);

    QString GetValue() const { return text(1); }
    QString GetCaption() const { return text(0); }
    void SetCaption(const QString& caption);
    void SetCaptionFromId(int stringId);
    bool GetReadOnly() const { return m_readOnly; }
    unsigned GetID() const { return m_id; }
    void SetID(unsigned id) { m_id = id; }

    // Adds a row below this one; the grid owns it once this row is in a grid. Returns it.
    CPropGridItem* AddChildItem(CPropGridItem* child);
    // The grid this row is in; null before it was added.
    PropGrid* GetGrid() const;
    bool IsSelected() const;

    // A drop-down row: the in-place editor is a list of these entries, and choosing one is a
    // value change.
    void SetDropDown(bool dropDown) { m_dropDown = dropDown; }
    bool HasDropDown() const { return m_dropDown; }
    void SetConstraints(const QStringList& entries) { m_constraints = entries; }
    const QStringList& GetConstraints() const { return m_constraints; }

    // The open in-place editor (a line edit, or a combo box for a drop-down row); null while
    // the row is not being edited.
    QWidget* GetInplaceEdit() const { return m_inplace; }

protected:
    // Sends `code` with this row to the grid's owner.
    void Notify(int code);
    // Whether selecting the row opens an in-place editor.
    virtual bool IsEditable() const;
    // The editor of the value cell, parented to `parent`.
    virtual QWidget* CreateInplaceEdit(QWidget* parent);
    // Places the editor (the grid calls it whenever the rows move).
    virtual void PlaceInplaceEdit(QWidget& edit);
    // The editor is closing: it must not call the row again.
    virtual void ReleaseInplaceEdit(QWidget& edit);
    // The editor's text, confirmed: a value change when it differs from the value text.
    void CommitInplaceText(const QString& text);
    void OpenInplaceEdit();
    void CloseInplaceEdit();

private:
    friend class PropGrid;
    friend class PropGridDelegate;

    QWidget* MakeInplaceEdit(QWidget* parent);

    QString* m_bound;
    QStringList m_constraints;
    QPointer<QWidget> m_inplace;
    unsigned m_id = 0;
    bool m_readOnly = false;
    bool m_dropDown = false;
};
