#include "app/newmaterialdialog.h"

#include "ui_newmaterialdialog.h"

#include "model/blade.h"
#include "model/zolvanepresets.h"

#include <QPushButton>

namespace {

// The blade's German name whatever the program's language; else its first name in key order,
// else its id.
QString germanName(const Blade* blade)
{
    const QMap<QString, QString>& names = blade->_names;
    const auto it = names.constFind(QStringLiteral("de"));
    if (it != names.constEnd())
        return it.value();
    if (!names.isEmpty())
        return names.constBegin().value();
    return QString::number(blade->id());
}

bool isBlank(const QString& name)
{
    return name.trimmed().isEmpty();
}

} // namespace

NewMaterialDialog::NewMaterialDialog(QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui::NewMaterialDialog)
{
    _ui->setupUi(this);
    _ui->retranslateUi(this);

    connect(_ui->sbGeschwindigkeit, QOverload<int>::of(&QSpinBox::valueChanged), this, &NewMaterialDialog::onValueChanged);
    connect(_ui->sbAndruck, QOverload<int>::of(&QSpinBox::valueChanged), this, &NewMaterialDialog::onValueChanged);
    connect(_ui->sbDurchgaenge, QOverload<int>::of(&QSpinBox::valueChanged), this, &NewMaterialDialog::onValueChanged);
    connect(_ui->leName, &QLineEdit::textChanged, this, &NewMaterialDialog::onValueChanged);
    connect(_ui->cbBlade, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &NewMaterialDialog::onValueChanged);

    _ui->leName->setFocus();

    _ui->cbBlade->clear();
    if (ZolvanePresets* presets = ZolvanePresets::instance()) {
        for (const Blade* blade : qAsConst(*presets->blades()))
            _ui->cbBlade->addItem(germanName(blade), blade->id());
    }
    _ui->cbBlade->setCurrentIndex(0);
    // Without blades nothing above copied the starting values.
    onValueChanged();
}

NewMaterialDialog::~NewMaterialDialog()
{
    delete _ui;
}

void NewMaterialDialog::showEvent(QShowEvent*)
{
    // The window system places the dialog.
}

void NewMaterialDialog::accept()
{
    // Checked here too: no way past the unavailable OK button accepts a blank name.
    if (isBlank(_ui->leName->text()))
        return;
    QDialog::accept();
}

void NewMaterialDialog::onValueChanged()
{
    // Blanks around the name would indent it in lists and titles.
    _name = _ui->leName->text().trimmed();
    if (QPushButton* ok = _ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!_name.isEmpty());
    _speed = _ui->sbGeschwindigkeit->value();
    _force = _ui->sbAndruck->value();
    _passes = _ui->sbDurchgaenge->value();
    _bladeId = _ui->cbBlade->currentIndex() >= 0 ? _ui->cbBlade->currentData().toInt() : 0;
}
