select tmp.codigo_empresa,
       tmp.descricao,
       tmp.razao_social
  from (select empresa.codigo_empresa,
               '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social,
               empresa.razao_social descricao
          from lirva_fis.empresa
         where lirva.permissao_empresa(empresa.codigo_empresa) = 1) tmp
 order by tmp.codigo_empresa
