#pragma once

#include "library/bookshelf.h"
#include "model/draft.h"
#include "widgets/studiowidgets.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;

// What a cover shows of its project.
struct CoverInfo {
    QUuid id;
    QString title;
    QString author;
    QString formatLabel;
    QString accessibilityValue;
    static CoverInfo of(const Draft &draft);
};

// One project as a book standing on the shelf; clicking it opens the project.
class BookCover : public QAbstractButton {
    Q_OBJECT
public:
    explicit BookCover(const CoverInfo &info, QWidget *parent = nullptr);

    const QUuid &id() const { return m_id; }
    bool hovered() const { return m_hovered; }
    // 0 resting, 1 lifted by the full six points.
    qreal lift() const { return m_lift; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);
    void paintFace(QPainter &painter, const QRectF &face);

    QUuid m_id;
    QString m_title;
    QString m_author;
    QString m_formatLabel;
    bool m_hovered = false;
    qreal m_lift = 0;
    QVariantAnimation *m_animation = nullptr;
};

// The shelves and their covers. Only the covers of shelves in view exist as widgets, so a library
// of hundreds of projects builds a handful of covers at a time.
class ShelvesCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ShelvesCanvas(QScrollArea *scrollArea);

    void setCovers(QList<CoverInfo> covers, double measuredWidth, std::function<void(const QUuid &)> open);
    int shelfCount() const { return int(m_shelves.size()); }
    int perShelf() const { return m_perShelf; }
    double shelfWidth() const { return m_shelfWidth; }
    // The covers currently built, by project id.
    const QHash<QUuid, BookCover *> &covers() const { return m_covers; }
    void updateCovers();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF shelfRect(int shelf) const;
    double columnLeft() const;

    QScrollArea *m_scrollArea;
    QList<CoverInfo> m_infos;
    double m_shelfWidth = 0;
    int m_perShelf = 1;
    QList<Bookshelf::Shelf> m_shelves;
    std::function<void(const QUuid &)> m_open;
    QHash<QUuid, BookCover *> m_covers;
};

// The start screen: the library of projects drawn as book covers standing on shelves, under a title
// with the number of projects, the Import and New Screenplay buttons, a format filter and a search
// field. It never changes a project itself: opening, creating and importing are the callbacks'.
class BookshelfView : public QWidget {
    Q_OBJECT
public:
    BookshelfView(std::function<void(const QUuid &)> open, std::function<void()> create,
                  std::function<void()> importScript, QWidget *parent = nullptr);

    // The projects to show; `reading` while more of the library is still being read.
    void setDrafts(const QList<Draft> &drafts, bool reading = false);
    bool reading() const { return m_reading; }
    // Back to an empty search and all formats, as each time the bookshelf is shown again.
    void resetFilters();

    QString search() const;
    void setSearch(const QString &text);
    std::optional<ProjectFormat> format() const { return m_format; }
    void setFormat(std::optional<ProjectFormat> format);

    StudioWidgets::Label *countLabel() const { return m_count; }
    bool showsEmptyState() const;
    ShelvesCanvas *shelves() const { return m_canvas; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *clearFiltersButton() const { return m_clearFilters; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QList<Draft> m_drafts;
    bool m_reading = false;
    std::optional<ProjectFormat> m_format;
    std::function<void(const QUuid &)> m_open;

    QWidget *m_header = nullptr;
    StudioWidgets::Label *m_count = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_create = nullptr;
    QButtonGroup *m_formats = nullptr;
    StudioWidgets::Symbol *m_searchIcon = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    StudioWidgets::Symbol *m_emptyIcon = nullptr;
    QPushButton *m_clearFilters = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    ShelvesCanvas *m_canvas = nullptr;
};
