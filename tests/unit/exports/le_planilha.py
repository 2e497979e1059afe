"""Prints a workbook as JSON for the export tests: per worksheet its name,
its cells as short texts ("i:1", "f:12.5", "s:text", "d:2024-01-01T00:00:00",
"=SUM(C5:C9)" for a formula, "-" for an empty cell), the stored results of
its formulas, the number formats of its numeric cells, its column widths,
its frozen cell and its page orientation."""
import datetime
import json
import re
import sys

import openpyxl


def texto(v):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "b:%s" % v
    if isinstance(v, int):
        return "i:%d" % v
    if isinstance(v, float):
        return "f:%r" % v
    if isinstance(v, datetime.datetime):
        return "d:" + v.isoformat()
    if isinstance(v, datetime.time):
        return "t:" + v.isoformat()
    if isinstance(v, str) and v.startswith("="):
        return v
    if isinstance(v, str):
        # Control characters travel as _xHHHH_; spreadsheet programs decode them.
        return "s:" + re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), v)
    return "?:%r" % (v,)


livro = openpyxl.load_workbook(sys.argv[1])
valores = openpyxl.load_workbook(sys.argv[1], data_only=True)
saida = []
for folha in livro.worksheets:
    guardada = valores[folha.title]
    linhas, resultados, formatos = [], {}, {}
    for linha in folha.iter_rows(min_row=1, max_row=folha.max_row, max_col=folha.max_column):
        textos = []
        for celula in linha:
            textos.append(texto(celula.value))
            if isinstance(celula.value, str) and celula.value.startswith("="):
                resultados[celula.coordinate] = guardada[celula.coordinate].value
            if isinstance(celula.value, (int, float, datetime.datetime, datetime.time)) or (
                    isinstance(celula.value, str) and celula.value.startswith("=")):
                formatos[celula.coordinate] = celula.number_format
        while textos and textos[-1] == "-":
            textos.pop()
        linhas.append(textos)
    if folha.max_row == 1 and linhas == [[]]:
        linhas = []
    larguras = {k: v.width for k, v in folha.column_dimensions.items() if v.width}
    saida.append({"nome": folha.title, "linhas": linhas, "resultados": resultados,
                  "formatos": formatos, "larguras": larguras,
                  "congela": folha.freeze_panes or "",
                  "orientacao": folha.page_setup.orientation or ""})
print(json.dumps(saida, ensure_ascii=False))
