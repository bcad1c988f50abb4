#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace quill {

// The matrix addressing window: lays out the fixtures of one pixel matrix. This holds
// the matrix it works on and its size; the addressing grid comes with the pixel matrix.
class frmMatrixAddressing : public QWidget {
    Q_OBJECT
public:
    static frmMatrixAddressing &instance();
    frmMatrixAddressing();

    // The matrix whose cells the window lays out; its width and height come from the
    // layout (the largest cell column and row of that matrix).
    void setMatrixName(const QString &name);
    QString matrixName;
    int32_t matrixWidth = 0;
    int32_t matrixHeight = 0;
};

} // namespace quill
