// What a printed sheet of a visit says about it: the centre, the
// examination number and the person. The caller sets all of them before
// each print.
#pragma once

#include <QString>

namespace tj::reports {

struct VisitLabels {
    QString CentreName;
    QString Tjhao;
    QString Xming;
    QString Xbie;
    QString Nling;
    QString Dwmcheng;
};

}  // namespace tj::reports
