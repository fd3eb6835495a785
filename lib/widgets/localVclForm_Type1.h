// localVclForm_Type1: builds an MDI sub-window whose content is placed at absolute
// positions inside a scroll area. The area owns the sub-window; this object only points.
#pragma once
#include <Qt>
#include <string>

class QFont;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class QWidget;

class localVclForm_Type1 {
public:
    explicit localVclForm_Type1(QMdiArea* area);
    virtual ~localVclForm_Type1() = default;

    // Places the child on the content and grows the content to hold it with a 10 px margin.
    void widgetAdd(QWidget* child);
    void labelAdd(int x, int y, int width, int height, const std::string& text, QFont* font, Qt::Alignment alignment);
    void captionedFrameAdd(int x, int y, int width, int height, const std::string& caption);
    void subWindowFitScrollArea();
    void show();
    void showMaximized();

    QMdiSubWindow* subWindow = nullptr;
    QWidget* content = nullptr;
    QScrollArea* scrollArea = nullptr;
};
