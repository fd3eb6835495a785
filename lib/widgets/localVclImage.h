// localVclImage: the picture element of forms: a frame with a picture, held as Base64
// text of a picture file, scaled into the whole widget. GUI thread.
#pragma once
#include <QWidget>
#include <string>

class localContextUTF8;

class localVclImage : public QWidget {
    Q_OBJECT
public:
    // Without a context the widget makes one (a child of the global context) and deletes
    // it with itself. The picture starts as the default icon; the widget shows itself.
    localVclImage(QWidget* parent, localContextUTF8* context);
    ~localVclImage() override;

    localContextUTF8* context = nullptr;
    std::u16string imageAsBase64;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool contextOwned = false;
};
