select 'it''s;
' x from dual;
select q from "t;
";
/* open