-- The suite's shared server objects, in their schemas. Oracle keeps unquoted
-- names in upper case, so tables and columns are created in upper case and
-- "select *" reports them so. Columns the callers do not fill are nullable.

-- One-row table, as Oracle's DUAL.
CREATE TABLE lirva.DUAL (DUMMY VARCHAR2(1));
INSERT INTO lirva.DUAL (DUMMY) VALUES ('X');

-- The selection lists (CLAUSULA_IN) and the session rows (LIRVA_SESSION)
-- belong to each connection: session_tables.sql, created by every connection.

-- Companies each user may see. A row without a company grants all of them.
CREATE TABLE lirva.USUARIO_EMPRESA (
  USUARIO         VARCHAR2(128) NOT NULL,
  CODIGO_EMPRESA  NUMBER
);
CREATE UNIQUE INDEX lirva.USUARIO_EMPRESA_PK ON USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA);

-- The user message for each server error, by its code.
CREATE TABLE lirva.MENSAGEM_ERRO (
  CODIGO    VARCHAR2(20) PRIMARY KEY NOT NULL,
  MENSAGEM  VARCHAR2(4000) NOT NULL
);
INSERT INTO lirva.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES
  ('ORA-00001', 'Registro duplicado: já existe um registro com esta mesma chave.'),
  ('ORA-00054', 'O registro está sendo alterado por outro usuário. Aguarde alguns instantes e tente novamente.'),
  ('ORA-00060', 'Conflito de acesso simultâneo aos mesmos registros. Tente novamente.'),
  ('ORA-00600', 'Erro interno do banco de dados. Entre em contato com o suporte.'),
  ('ORA-00900', 'Comando SQL inválido. Entre em contato com o suporte.'),
  ('ORA-00904', 'Campo inexistente no banco de dados. Verifique se o sistema está atualizado.'),
  ('ORA-00911', 'Caractere inválido no comando SQL. Entre em contato com o suporte.'),
  ('ORA-00918', 'Campo ambíguo no comando SQL. Entre em contato com o suporte.'),
  ('ORA-00935', 'Consulta complexa demais para o banco de dados. Entre em contato com o suporte.'),
  ('ORA-00942', 'Tabela ou visão inexistente. Verifique se o banco de dados está atualizado.'),
  ('ORA-01008', 'Nem todos os parâmetros da consulta foram informados. Entre em contato com o suporte.'),
  ('ORA-01013', 'Operação cancelada a pedido do usuário.'),
  ('ORA-01017', 'Usuário ou senha inválidos. Acesso negado.'),
  ('ORA-01031', 'Você não tem permissão para executar esta operação.'),
  ('ORA-01114', 'Erro de leitura ou gravação no disco do banco de dados. Avise o administrador do sistema.'),
  ('ORA-01400', 'Um campo obrigatório não foi preenchido.'),
  ('ORA-01403', 'Nenhum registro encontrado.'),
  ('ORA-01422', 'A consulta retornou mais de um registro quando apenas um era esperado.'),
  ('ORA-01427', 'Uma subconsulta retornou mais de um registro onde apenas um era esperado.'),
  ('ORA-01428', 'Valor fora da faixa permitida para esta operação.'),
  ('ORA-01476', 'Divisão por zero: verifique os valores informados.'),
  ('ORA-01578', 'O banco de dados está danificado. Avise o administrador do sistema.'),
  ('ORA-01653', 'Não há espaço em disco para gravar no banco de dados. Avise o administrador do sistema.'),
  ('ORA-01722', 'Número inválido: verifique os valores numéricos informados.'),
  ('ORA-01830', 'Data inválida: o texto informado é maior que o formato de data.'),
  ('ORA-01839', 'Data inválida: o dia não existe no mês informado.'),
  ('ORA-01840', 'Data inválida: o texto informado é menor que o formato de data.'),
  ('ORA-01841', 'Data inválida: o ano deve estar entre 1 e 9999.'),
  ('ORA-01843', 'Data inválida: mês inexistente.'),
  ('ORA-01847', 'Data inválida: o dia deve estar entre 1 e o último dia do mês.'),
  ('ORA-01849', 'Hora inválida: a hora deve estar entre 1 e 12.'),
  ('ORA-01850', 'Hora inválida: a hora deve estar entre 0 e 23.'),
  ('ORA-01851', 'Hora inválida: os minutos devem estar entre 0 e 59.'),
  ('ORA-01852', 'Hora inválida: os segundos devem estar entre 0 e 59.'),
  ('ORA-01858', 'Data inválida: foi encontrado um caractere não numérico onde era esperado um número.'),
  ('ORA-01861', 'Data inválida: o texto não corresponde ao formato de data.'),
  ('ORA-01919', 'Papel de acesso inexistente no banco de dados.'),
  ('ORA-01924', 'Papel de acesso não concedido a este usuário.'),
  ('ORA-01979', 'Senha do papel de acesso inválida. Verifique a configuração do sistema.'),
  ('ORA-02291', 'Registro relacionado não encontrado: verifique os códigos informados.'),
  ('ORA-02292', 'O registro não pode ser excluído porque possui registros dependentes.'),
  ('ORA-03113', 'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
  ('ORA-03114', 'Não há conexão com o banco de dados. Entre novamente no sistema.'),
  ('ORA-04030', 'Memória insuficiente no servidor do banco de dados. Tente novamente.'),
  ('ORA-12154', 'Banco de dados não encontrado. Verifique a configuração da conexão.'),
  ('ORA-12541', 'O servidor do banco de dados não responde. Verifique se ele está no ar ou avise o administrador do sistema.'),
  ('ORA-12899', 'O valor informado é maior que o tamanho do campo.'),
  ('ORA-16000', 'O banco de dados está aberto somente para leitura. Avise o administrador do sistema.');

-- Companies of the suite.
CREATE TABLE lirva_fis.EMPRESA (
  CODIGO_EMPRESA  NUMBER PRIMARY KEY NOT NULL,
  RAZAO_SOCIAL    VARCHAR2(150),
  LOGOTIPO        BLOB
);
