select round((sum(valor) / (nvl(sum(sum(decode(tipo,'C',valor))) over(),0) - nvl(sum(sum(decode(tipo,'D',valor))) over(),0))) * 100, 5) percentual
  from lirva_fin.lancamento group by conta