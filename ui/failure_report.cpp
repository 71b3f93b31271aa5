#include "ui/failure_report.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <iostream>
#include <new>

namespace quillane {

QString failureReportText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

std::string failureMessage(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return "メモリが足りません";
    return failure.what();
}

void showFailureBox(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void printFailure(const QString& text)
{
    std::cerr << QCoreApplication::applicationName().toStdString() << ": " << text.toStdString() << std::endl;
}

}  // namespace quillane
